// Loads the toolbox into Scilab 6 from a checkout: runs the loader of the
// toolbox tree that the build makes (build/toolbox/talmo/), which binds
// libtalmo, registers the primitives, tells the library where the toolbox lives
// (its etc/ holds the cascades) and loads the macros and the help.
//
//   exec("toolbox/loader.sce", -1)            from the repository root
//   exec("/path/to/repo/toolbox/loader.sce", -1)   from anywhere
//
// The build directory is build/ beside this folder; the environment variable
// TALMO_BUILD_DIR names another one.  TALMO_STACK_BYTES (read once, at the first
// call) sizes the library's own argument stack: 1 GiB by default, at most 2 GiB,
// and under an address-space limit (ulimit -v) at most a quarter of what the
// limit leaves; pages are taken from the system only as used.

talmo_build = getenv("TALMO_BUILD_DIR", "");
if talmo_build == "" then
    talmo_build = fullpath(get_absolute_file_path("loader.sce") + "/../build");
end
if ~isfile(talmo_build + "/toolbox/talmo/loader.sce") then
    error(msprintf("talmo: %s not found; build it with cmake -S . -B build && cmake --build build", ..
                   talmo_build + "/toolbox/talmo/loader.sce"));
end
exec(talmo_build + "/toolbox/talmo/loader.sce", -1);
clear talmo_build;
