// Unloads the talmo toolbox: closes every open video stream, removes the help
// chapter and the demos.  ATOMS runs it when Scilab quits.

exec(get_absolute_file_path("unloader.sce") + "etc/talmo.quit", -1);
