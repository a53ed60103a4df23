"""Starlight Salon's art generator: the library's JSON and SVG files, made from code."""
