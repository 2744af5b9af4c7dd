// Reads through what a mod ships: a link and a hard link out of the game folder, and a
// named pipe named like a text file. Each is refused at once.
var got = [];
for (name in ['mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt']) {
  try { got.push(File.getContent(name)); } catch (e:Dynamic) { got.push('' + e); }
}
function onUpdate(elapsed) { try { return File.getContent('mods/m/pipe.txt'); } catch (e:Dynamic) { return null; } }
