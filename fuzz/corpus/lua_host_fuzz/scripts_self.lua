-- A script that starts, calls and runs itself, through both hosts.
pcall(addLuaScript, 'fuzz', true)
pcall(addLuaScript, 'fuzz.lua', true)
pcall(addHScript, 'fuzz', true)
pcall(callScript, 'fuzz', 'onUpdate', {})
pcall(callOnLuas, 'onUpdate', {})
pcall(runHaxeCode, "parentLua.call('onUpdate', []);")
function onUpdate() return runHaxeCode("return parentLua.call('onUpdate', []);") end
function onBeatHit() return callScript('fuzz', 'onBeatHit', {}) end
function onUpdatePost() runHaxeFunction('again', {}) runHaxeCode('function again() { return again(); }') return runHaxeFunction('again', {}) end
