-- The peers' scene (bench/peers/scene.md) in LÖVE. Environment: PEER_W, PEER_H, PEER_MODE
-- (anim or still), PEER_SECONDS, PEER_ASSETS (the pictures of make_assets.py).
function love.conf(t)
  t.window.title = "LÖVE peer"
  t.window.width = tonumber(os.getenv("PEER_W") or "800")
  t.window.height = tonumber(os.getenv("PEER_H") or "480")
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
