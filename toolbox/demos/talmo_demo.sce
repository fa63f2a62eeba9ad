// The toolbox's demonstration: loads the toolbox, describes the sample images,
// then runs every other script of this folder (one per family) in name order.
//
//   exec("/path/to/talmo/toolbox/demos/talmo_demo.sce", -1)
//
// Each part sees TALMO_DEMO_DATA (this folder's data/) and TALMO_DEMO_OUT (where
// it writes its files: $TALMO_DEMO_OUT, or demo-out/ under the current
// directory), prints what it found with mprintf, and runs in a scope of its own,
// so a part's variables neither reach nor clobber the others'.

talmo_demo_dir = get_absolute_file_path("talmo_demo.sce");
exec(talmo_demo_dir + "../loader.sce", -1);

TALMO_DEMO_DATA = fullpath(talmo_demo_dir + "data");
TALMO_DEMO_OUT = getenv("TALMO_DEMO_OUT", "");
if TALMO_DEMO_OUT == "" then
    TALMO_DEMO_OUT = fullpath(pwd() + "/demo-out");
end
if ~isdir(TALMO_DEMO_OUT) then
    mkdir(TALMO_DEMO_OUT);
end
if ~isdir(TALMO_DEMO_OUT) then
    error(msprintf("talmo demo: can not create the output directory %s", TALMO_DEMO_OUT));
end

mprintf("talmo demo\n  data:   %s\n  output: %s\n\n", TALMO_DEMO_DATA, TALMO_DEMO_OUT);

// ---- the sample images, as imfinfo sees them
mprintf("Sample images:\n");
talmo_demo_files = gsort(basename(listfiles(TALMO_DEMO_DATA + "/*")) + fileext(listfiles(TALMO_DEMO_DATA + "/*")), "g", "i");
talmo_demo_images = 0;
for talmo_demo_f = talmo_demo_files'
    if and(convstr(fileext(talmo_demo_f)) <> [".jpg" ".jpeg" ".png" ".bmp" ".tif" ".tiff" ".ppm" ".pgm" ".pbm" ".webp"]) then
        continue;
    end
    try
        talmo_demo_info = imfinfo(TALMO_DEMO_DATA + "/" + talmo_demo_f);
        mprintf("  %-20s %5d x %-5d %2d bits  %-10s %9d bytes\n", talmo_demo_f, talmo_demo_info.Width, ..
                talmo_demo_info.Height, talmo_demo_info.BitDepth, talmo_demo_info.ColorType, talmo_demo_info.FileSize);
        talmo_demo_images = talmo_demo_images + 1;
    catch
        mprintf("  %-20s %s\n", talmo_demo_f, lasterror());
    end
end
if talmo_demo_images == 0 then
    mprintf("  (none in %s)\n", TALMO_DEMO_DATA);
end

// ---- the family parts, in name order, each in a scope of its own
function talmo_demo_run_part(talmo_demo_part_file)
    exec(talmo_demo_part_file, -1);
endfunction

talmo_demo_parts = listfiles(talmo_demo_dir + "*.sce");
if talmo_demo_parts <> [] then
    talmo_demo_parts = gsort(basename(talmo_demo_parts), "g", "i");
    // (not this file, nor the entry of Scilab's demonstrations)
    talmo_demo_parts(talmo_demo_parts == "talmo_demo" | talmo_demo_parts == "talmo.dem.gateway") = [];
end
talmo_demo_failed = [];
for talmo_demo_p = talmo_demo_parts'
    mprintf("\n== %s\n", talmo_demo_p);
    try
        talmo_demo_run_part(talmo_demo_dir + talmo_demo_p + ".sce");
    catch
        mprintf("** part %s failed: %s\n", talmo_demo_p, lasterror());
        talmo_demo_failed = [talmo_demo_failed; talmo_demo_p];
    end
end

mprintf("\ntalmo demo: %d image(s) described, %d part(s) run, %d failed", talmo_demo_images, ..
        size(talmo_demo_parts, "*"), size(talmo_demo_failed, "*"));
if talmo_demo_failed <> [] then
    mprintf(" (%s)", strcat(talmo_demo_failed', ", "));
end
mprintf("\n  output in %s\n", TALMO_DEMO_OUT);
TALMO_DEMO_FAILED = size(talmo_demo_failed, "*");
clear talmo_demo_f talmo_demo_info talmo_demo_files talmo_demo_p talmo_demo_parts talmo_demo_failed talmo_demo_images;
