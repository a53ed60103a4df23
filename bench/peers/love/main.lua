-- See conf.lua. Pictures are at twice the stage's size; LÖVE scales them on the GPU.
local still = os.getenv("PEER_MODE") == "still"
local seconds = tonumber(os.getenv("PEER_SECONDS") or "10")
local img = {}
local scale, ox, oy

local function readImage(name)
  local f = assert(io.open(os.getenv("PEER_ASSETS") .. "/" .. name .. ".png", "rb"))
  local bytes = f:read("*a")
  f:close()
  local data = love.filesystem.newFileData(bytes, name .. ".png")
  return love.graphics.newImage(love.image.newImageData(data))
end

function love.load()
  for _, n in ipairs({"backdrop", "stars", "beam", "bokeh", "title"}) do img[n] = readImage(n) end
  local w, h = love.graphics.getDimensions()
  scale = math.min(w / 800, h / 480)
  ox, oy = (w - 800 * scale) / 2, (h - 480 * scale) / 2
end

-- Draws picture `i` (twice the stage's size) at stage (x, y), turned about stage pivot offset.
local function place(i, x, y, alpha, angle, px, py, k)
  k = k or 1
  love.graphics.setColor(1, 1, 1, math.max(0, math.min(1, alpha)))
  love.graphics.draw(i, ox + (x + (px or 0)) * scale, oy + (y + (py or 0)) * scale,
    math.rad(angle or 0), scale * k / 2, scale * k / 2, (px or 0) * 2 / k, (py or 0) * 2 / k)
end

local function scene(t)
  love.graphics.clear(0, 0, 0, 1)
  place(img.backdrop, 0, 0, 1)
  place(img.stars, 0, 0, 0.6 + 0.4 * math.sin(2 * t))
  for i = 0, 1 do
    local a = (i == 1 and -1 or 1) * (20 + 15 * math.sin(0.9 * t))
    place(img.beam, (i == 1 and 550 or 250) - 140, -20, 0.8, a, 140, 0)
  end
  for i = 0, 11 do
    local k = 0.6 + 0.2 * (i % 3)
    local x, y = 400 + 330 * math.sin(0.3 * t + i * 0.52), 240 + 180 * math.cos(0.23 * t + i * 0.9)
    place(img.bokeh, x - 22 * k, y - 22 * k, 0.35 + 0.3 * math.sin(1.7 * t + i), 0, 0, 0, k)
  end
  place(img.title, 150, 105, still and 1 or t - 1)
end

-- LÖVE 11 calls the function love.run returns once per step, until it returns a status.
function love.run()
  love.load()
  love.timer.step()
  local start = love.timer.getTime()
  local frame = 0
  return function()
    local now = love.timer.getTime() - start
    if now >= seconds then return 0 end
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    if not still or frame == 0 then
      scene(still and 3 or now)
      love.graphics.present()
      frame = frame + 1
    end
    if still then
      -- LÖVE has no timed wait for events: a still screen checks them twice a second.
      love.timer.sleep(0.5)
    else
      local wait = frame / 30 - (love.timer.getTime() - start)
      if wait > 0 then love.timer.sleep(wait) end
    end
  end
end
