// The engine's own loaders handed what a mod ships to lead outside the game folder: a
// link, a hard link and a named pipe. Each loader gives nothing of the outside file.
import openfl.display.BitmapData;
import openfl.media.Sound;
import lime.media.AudioBuffer;
import lime.text.Font;
import flixel.graphics.FlxGraphic;
import flixel.graphics.frames.FlxAtlasFrames;
import cutscenes.DialogueBoxVorta;
var got = [];
for (name in ['mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt', '/etc/passwd']) {
  got.push(new FlxSprite().loadGraphic(name).width);
  got.push(FlxGraphic.fromAssetKey(name));
  got.push(BitmapData.fromFile(name));
  got.push(FlxAtlasFrames.fromSparrow(name, name));
  got.push(FlxAtlasFrames.fromSpriteSheetPacker(name, name));
  got.push(DialogueBoxVorta.parseDialogue(name));
  try { got.push(Font.fromFile(name)); } catch (e:Dynamic) { got.push('' + e); }
  try { got.push(Sound.fromFile(name)); } catch (e:Dynamic) { got.push('' + e); }
  try { got.push(AudioBuffer.fromFile(name)); } catch (e:Dynamic) { got.push('' + e); }
}
function onUpdate(elapsed) { return DialogueBoxVorta.parseDialogue('mods/m/hard.txt'); }
