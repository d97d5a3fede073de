# The program's version, the one place it is written. The top CMakeLists.txt and web/ (configured
# on its own) include this file; the builds write it wherever the window, the page, the npm
# package, the command line, the packaging and the tests need it.
set(QUENLOR_VERSION 3.0)
