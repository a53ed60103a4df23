def build(lib):
    pass
