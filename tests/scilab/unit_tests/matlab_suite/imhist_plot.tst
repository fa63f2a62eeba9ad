// =============================================================================
// imhist without outputs in the full Scilab: the counts drawn as vertical
// lines at the bin locations, and nothing returned.  (In scilab-cli, which has
// no figures, imhist.tst checks that the counts come back as ans.)
// =============================================================================
// <-- TEST WITH GRAPHIC -->
// <-- NO CHECK REF -->
// <-- NO CHECK ERROR OUTPUT -->

if getscilabmode() <> "NWNI" then
    im = uint8([0 0 1 200; 7 7 7 255]);
    [c, x] = imhist(im, 4);
    clear ans
    f = scf();
    imhist(im, 4);
    assert_checkequal(exists("ans"), 0);
    a = f.children(1);
    assert_checkequal(size(a.children, "*"), 1);
    p = a.children(1);
    if p.type == "Compound" then  // plot2d3 groups its lines
        assert_checkequal(size(p.children, "*"), 1);
        p = p.children(1);
    end
    assert_checkequal(p.type, "Polyline");
    assert_checkequal(p.polyline_style, 3);  // vertical bars
    assert_checkequal(p.data, [x c]);
    close(f);
end
