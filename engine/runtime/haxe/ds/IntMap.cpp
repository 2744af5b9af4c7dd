/*
 * Registers IntMap with the script runtime as a constructible IMap subclass.
 */
#include "runtime/haxe/ds/IntMap.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(runtime::haxe::ds::IntMap, "haxe.ds.IntMap", runtime::haxe::IMap) { b.ctor<>(); }
