// Compiles the shared precompiled headers (cmake/Precompiled.cmake); nothing else.
