// The toolbox's entry in Scilab's demonstrations (demo_gui()).
function subdemolist = talmo_demo_gateway()
    demopath = get_absolute_file_path("talmo.dem.gateway.sce");
    subdemolist = ["All families: image files, filtering, edges, video, detection, foreground", ..
                   "talmo_demo.sce"];
    subdemolist(:, 2) = demopath + subdemolist(:, 2);
endfunction

subdemolist = talmo_demo_gateway();
clear talmo_demo_gateway;
