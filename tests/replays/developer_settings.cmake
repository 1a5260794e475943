# Writes the technical settings that switch the developer menu on into a replay's data folder.
# usage: cmake -DDATA=<data folder> -P developer_settings.cmake
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/settings.ini "[Developer]\nmenu=True\n")
