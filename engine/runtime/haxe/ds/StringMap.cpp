/*
 * Registers StringMap with the script runtime as a constructible IMap subclass.
 */
#include "runtime/haxe/ds/StringMap.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(runtime::haxe::ds::StringMap, "haxe.ds.StringMap", runtime::haxe::IMap) { b.ctor<>(); }
