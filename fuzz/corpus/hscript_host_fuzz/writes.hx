import sys.io.File;
import sys.FileSystem;
function onCreate() {
  try {
    FileSystem.createDirectory('mods/fuzz');
    File.saveContent('mods/fuzz/a.txt', 'x');
    var o = File.append('mods/fuzz/a.txt');
    o.writeString('y');
    o.close();
    File.copy('mods/fuzz/a.txt', 'mods/fuzz/b.txt');
    File.saveContent('mods/fuzz', 'folder');
  } catch (e:Dynamic) {}
}
function onUpdate(elapsed) {
  try File.saveContent('mods/fuzz/c.txt', StringTools.lpad('', 'z', 65536)) catch (e:Dynamic) {}
  try File.append('mods/fuzz/c.txt').writeString('more') catch (e:Dynamic) {}
}
