// Loads the talmo toolbox into Scilab 6.1: exec this file, or install the
// toolbox with ATOMS and atomsLoad("talmo").
//
//   exec("/path/to/toolbox/talmo/loader.sce", -1)
//
// Where it is run from the console, TALMO_ROOT is then the toolbox's folder
// (talmo_getpath() gives it everywhere).

exec(get_absolute_file_path("loader.sce") + "etc/talmo.start", -1);
// (left alone when test_run or the user protected it with predef and it
// already names this folder)
if ~isdef("TALMO_ROOT") | ~or(predef("names") == "TALMO_ROOT") then
    TALMO_ROOT = talmo_getpath();
elseif TALMO_ROOT <> talmo_getpath() then
    error(msprintf("talmo: TALMO_ROOT is protected and names %s, not %s", TALMO_ROOT, talmo_getpath()));
end
