luaDebugMode = true -- refusals and errors show as debug lines

function onCreatePost()
  -- The plain pause menu: its "Exit to menu" leads to the song list of every week.
  setProperty('useMurklePause', false)
  setProperty('dad.scale.x', 1.5)
  debugPrint('dad.scale.x is ' .. getProperty('dad.scale.x'))
end

function onEvent(name, value1, value2)
  if name == 'Lantern Flash' then
    setProperty('camHUD.alpha', tonumber(value1))
    debugPrint('lantern flash, camHUD.alpha is ' .. getProperty('camHUD.alpha'))
  end
end

function onSpawnNote(index, lane)
  if lane == 2 then
    debugPrint('notes.members[' .. index .. '].strumTime is ' .. getProperty('notes.members[' .. index .. '].strumTime'))
  end
end

function onEndSong()
  debugPrint('saving outside mods/: ' .. tostring(saveFile('../escape.txt', 'x')))
  return Function_Continue
end
