# See project.godot. Pictures are at twice the stage's size; Godot scales them on the GPU.
extends Node2D

var still = OS.get_environment("PEER_MODE") == "still"
var seconds = float(OS.get_environment("PEER_SECONDS")) if OS.has_environment("PEER_SECONDS") else 10.0
var img = {}
var scale_k = 1.0
var origin = Vector2()
var start = 0


func _ready():
	Engine.target_fps = 30
	OS.low_processor_usage_mode = still
	for n in ["backdrop", "stars", "beam", "bokeh", "title"]:
		var image = Image.new()
		image.load(OS.get_environment("PEER_ASSETS") + "/" + n + ".png")
		var t = ImageTexture.new()
		t.create_from_image(image, Texture.FLAG_FILTER)
		img[n] = t
	var size = get_viewport_rect().size
	scale_k = min(size.x / 800.0, size.y / 480.0)
	origin = (size - Vector2(800, 480) * scale_k) / 2
	start = OS.get_ticks_msec()


func _process(_delta):
	if OS.get_ticks_msec() - start >= seconds * 1000:
		get_tree().quit()
	if not still:
		update()


func place(t, x, y, alpha, angle = 0.0, pivot = Vector2(), k = 1.0):
	var at = origin + (Vector2(x, y) + pivot) * scale_k
	draw_set_transform(at, deg2rad(angle), Vector2.ONE * scale_k * k / 2)
	draw_texture(t, -pivot * 2 / k, Color(1, 1, 1, clamp(alpha, 0, 1)))


func _draw():
	var t = 3.0 if still else (OS.get_ticks_msec() - start) / 1000.0
	place(img.backdrop, 0, 0, 1)
	place(img.stars, 0, 0, 0.6 + 0.4 * sin(2 * t))
	for i in range(2):
		var a = (-1 if i == 1 else 1) * (20 + 15 * sin(0.9 * t))
		place(img.beam, (550 if i == 1 else 250) - 140, -20, 0.8, a, Vector2(140, 0))
	for i in range(12):
		var k = 0.6 + 0.2 * (i % 3)
		var x = 400 + 330 * sin(0.3 * t + i * 0.52)
		var y = 240 + 180 * cos(0.23 * t + i * 0.9)
		place(img.bokeh, x - 22 * k, y - 22 * k, 0.35 + 0.3 * sin(1.7 * t + i), 0, Vector2(), k)
	place(img.title, 150, 105, 1.0 if still else t - 1)
