/*
 * Registers ObjectMap with the script runtime as a constructible IMap subclass.
 */
#include "runtime/haxe/ds/ObjectMap.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(runtime::haxe::ds::ObjectMap, "haxe.ds.ObjectMap", runtime::haxe::IMap) { b.ctor<>(); }
