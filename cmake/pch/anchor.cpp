// Gives the precompiled-header donor libraries a file to compile.
