#pragma once
// "File" as the play state's interpreted scripts see it: the standard file class with
// reads kept from climbing out of a folder and writes kept inside "mods/".
namespace vortalua {

class ScriptFile {};

}  // namespace vortalua
