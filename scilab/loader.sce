// Loads the toolbox into Scilab 6: binds libtalmo from the build tree, registers
// the 32 primitives under their names, registers the user-level functions
// (libtalmo_user, names from the build's user_functions.txt) and their macros,
// and tells the library where the toolbox lives (the folder of this file, which
// holds etc/ with the cascades).
//
//   exec("scilab/loader.sce", -1)            from the repository root
//   exec("/path/to/repo/scilab/loader.sce", -1)   from anywhere
//
// The library is build/scilab/libtalmo.so beside this folder; the environment
// variable TALMO_BUILD_DIR names another build directory.  TALMO_STACK_BYTES
// (read once, at the first call) sizes the library's own argument stack: 1 GiB
// by default, at most 2 GiB; pages are taken from the system only as used.

talmo_root = get_absolute_file_path("loader.sce");
// No trailing separator: the library appends "/etc/<file>" itself.
while or(part(talmo_root, length(talmo_root)) == ["/", "\"]) & length(talmo_root) > 1
    talmo_root = part(talmo_root, 1:length(talmo_root) - 1);
end

talmo_build = getenv("TALMO_BUILD_DIR", "");
if talmo_build == "" then
    talmo_build = fullpath(talmo_root + "/../build");
end
talmo_lib = talmo_build + "/scilab/libtalmo.so";
talmo_user_lib = talmo_build + "/scilab/libtalmo_user.so";
talmo_user_list = talmo_build + "/scilab/user_functions.txt";
for talmo_f = [talmo_lib talmo_user_lib talmo_user_list]
    if ~isfile(talmo_f) then
        error(msprintf("talmo: %s not found; build it with cmake -S . -B build && cmake --build build", talmo_f));
    end
end

// The primitives in the order of the library's gateway table.
talmo_names = [
    "talmotest"
    "talmo_init"
    "imread"
    "int_imwrite"
    "imfinfo"
    "aviinfo"
    "aviopen"
    "camopen"
    "avifile"
    "aviclose"
    "avicloseall"
    "avilistopened"
    "avireadframe"
    "addframe"
    "int_imresize"
    "int_imabsdiff"
    "int_imadd"
    "int_imsubtract"
    "int_immultiply"
    "int_imdivide"
    "imfilter"
    "filter2"
    "mat2utfimg"
    "int_canny"
    "int_sobel"
    "int_cvtcolor"
    "ind2rgb"
    "detectobjects"
    "camshift"
    "meanshift"
    "detectforeground"
    "impyramid"
];

// Once per session: a second exec of this file only sets the root again.
if ~exists("talmo_init") then
    talmo_verbose = ilib_verbose();
    ilib_verbose(0);
    addinter(talmo_lib, "libtalmo", talmo_names);
    talmo_user_names = mgetl(talmo_user_list);
    addinter(talmo_user_lib, "libtalmo_user", talmo_user_names(talmo_user_names <> ""));
    ilib_verbose(talmo_verbose);
    clear talmo_verbose;
end
talmo_init(talmo_root);
TALMO_ROOT = talmo_root;
// The macros (Scilab-level argument handling), compiled by the build.
if isfile(talmo_build + "/scilab/macros/lib") then
    talmo_userlib = lib(talmo_build + "/scilab/macros");
end

clear talmo_root talmo_build talmo_lib talmo_names talmo_user_lib talmo_user_list talmo_user_names talmo_f;
