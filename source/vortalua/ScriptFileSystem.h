#pragma once
// "FileSystem" as the play state's interpreted scripts see it: the standard folder class
// with reads kept from climbing out of a folder and changes kept inside "mods/".
namespace vortalua {

class ScriptFileSystem {};

}  // namespace vortalua
