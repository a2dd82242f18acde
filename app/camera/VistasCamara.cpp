// The camera views are compiled into this library as resources; the scenes are registered by PantallasCamara.cpp.
