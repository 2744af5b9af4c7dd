-- The stage's own script: a warm backdrop behind the characters, made without a picture.
function onCreate()
  makeLuaSprite('hallWall', '', -600, -300)
  makeGraphic('hallWall', 2400, 1400, '3A2410')
  setScrollFactor('hallWall', 0.9, 0.9)
  addLuaSprite('hallWall', false)

  makeLuaSprite('hallFloor', '', -600, 700)
  makeGraphic('hallFloor', 2400, 500, '6B4420')
  addLuaSprite('hallFloor', false)
  debugPrint('lanternhall is lit')
end
