// Writes through what a mod ships: a link and a hard link out of the game folder, and a
// named pipe. Each is refused at once; the secret beside the game folder stays as it was.
import sys.FileSystem;
for (name in ['mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt']) {
  try File.saveContent(name, 'x') catch (e:Dynamic) {}
  try { var o = File.append(name); o.writeString('y'); o.close(); } catch (e:Dynamic) {}
  try { var o = File.write(name); o.writeString('z'); o.close(); } catch (e:Dynamic) {}
  try File.copy('mods/m/away.txt', name) catch (e:Dynamic) {}
  try FileSystem.deleteFile(name) catch (e:Dynamic) {}
}
function onUpdate(e) { try File.saveContent('mods/m/pipe.txt', 'w') catch (x:Dynamic) {} }
