// path = talmo_getpath()
//
// The folder of the loaded talmo toolbox (no trailing separator): the one
// that holds etc/ (the cascades), demos/, tests/ and help/.
//
// Category: toolbox
function path = talmo_getpath()
    [names, macros_dir] = libraryinfo("talmolib");
    path = fullpath(macros_dir + "/..");
    while length(path) > 1 & or(part(path, length(path)) == ["/", "\"])
        path = part(path, 1:length(path) - 1);
    end
endfunction
