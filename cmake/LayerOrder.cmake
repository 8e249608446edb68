# The layers, lowest first: the one order the build makes its layers in
# (cmake/Layers.cmake) and the include check checks (cmake/CheckIncludes.cmake).
# "marlwick" is the public headers (include/marlwick/); lookup, import, qt
# and host are libraries of their own; the rest make up the control.
set(MARLWICK_LAYER_ORDER
  marlwick support platform lookup parallel textengine state document mapping matching render interaction control
  import qt host)
# The platform's folders, layered the same way among themselves; the files at
# the platform's top (Geometry.h) are below them all.
set(MARLWICK_PLATFORM_ORDER memory file locale registry raster text gdi window controls container)
