// Loads the toolbox into Scilab 6 from a checkout: binds libtalmo from the build
// tree, registers the primitives under their names, registers the user-level
// functions (libtalmo_user) and their macros, and tells the library where the
// toolbox lives.
//
//   exec("scilab/loader.sce", -1)            from the repository root
//   exec("/path/to/repo/scilab/loader.sce", -1)   from anywhere
//
// The build directory is build/ beside this folder; the environment variable
// TALMO_BUILD_DIR names another.  The build makes the toolbox tree there,
// <build>/toolbox/talmo: etc/ holds the cascades, etc/primitives.txt, the
// primitives' names in table order (generated from gateway/primitives.def), and
// etc/user_functions.txt, the user-level functions' names (generated from
// scilab/gateway/functions.def).
// That folder is the root given to talmo_init and left in TALMO_ROOT.
// TALMO_STACK_BYTES (read once, at the first call) sizes the library's own
// argument stack: 1 GiB by default, at most 2 GiB; pages are taken from the
// system only as used.
//
// Running it again is harmless: the primitives are registered once per
// session, the root is set again, and names protected with predef are left as
// they are when they already hold what the loader would give them.

talmo_here = get_absolute_file_path("loader.sce");
talmo_build = getenv("TALMO_BUILD_DIR", "");
if talmo_build == "" then
    talmo_build = talmo_here + "/../build";
end
talmo_build = fullpath(talmo_build);
// No trailing separator: the library appends "/etc/<file>" itself.
while or(part(talmo_build, length(talmo_build)) == ["/", "\"]) & length(talmo_build) > 1
    talmo_build = part(talmo_build, 1:length(talmo_build) - 1);
end
talmo_root = talmo_build + "/toolbox/talmo";
talmo_lib = talmo_build + "/scilab/libtalmo.so";
talmo_list = talmo_root + "/etc/primitives.txt";
talmo_user_lib = talmo_build + "/scilab/libtalmo_user.so";
talmo_user_list = talmo_root + "/etc/user_functions.txt";
for talmo_f = [talmo_lib talmo_list talmo_user_lib talmo_user_list]
    if ~isfile(talmo_f) then
        error(msprintf("talmo: %s not found; build it with cmake -S . -B build && cmake --build build", talmo_f));
    end
end

// Once per session: a second exec of this file only sets the root again.
if ~exists("talmo_init") then
    talmo_names = mgetl(talmo_list);
    talmo_names = talmo_names(talmo_names <> "");
    talmo_verbose = ilib_verbose();
    ilib_verbose(0);
    addinter(talmo_lib, "libtalmo", talmo_names);
    talmo_user_names = mgetl(talmo_user_list);
    addinter(talmo_user_lib, "libtalmo_user", talmo_user_names(talmo_user_names <> ""));
    ilib_verbose(talmo_verbose);
    clear talmo_verbose talmo_names talmo_user_names;
end
talmo_init(talmo_root);
if ~isdef("TALMO_ROOT") | ~or(predef("names") == "TALMO_ROOT") then
    TALMO_ROOT = talmo_root;
elseif TALMO_ROOT <> talmo_root then
    error(msprintf("talmo: TALMO_ROOT is protected and names %s, not %s", TALMO_ROOT, talmo_root));
end

// The macros (Scilab-level argument handling), compiled by the build.
if isfile(talmo_build + "/scilab/macros/lib") & ~or(predef("names") == "talmo_userlib") then
    talmo_userlib = lib(talmo_build + "/scilab/macros");
end

clear talmo_here talmo_root talmo_build talmo_lib talmo_list talmo_user_lib talmo_user_list talmo_f;
