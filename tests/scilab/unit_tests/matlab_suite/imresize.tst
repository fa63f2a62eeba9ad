// =============================================================================
// imresize: MATLAB's methods, kernels, antialiasing, output sizes and
// rounding; every class and channel count; the errors.  The table's expected
// values come from a plain numpy rendering of MATLAB's algorithm
// (tests/scilab/fixtures/imresize_reference.py, which prints this table).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- hand-checked: MATLAB's documented results for a 2x2 image doubled
assert_checkequal(imresize([1 2; 3 4], 2, "nearest"), [1 1 2 2; 1 1 2 2; 3 3 4 4; 3 3 4 4]);
assert_checkequal(imresize([1 2; 3 4], 2, "bilinear"), [1 1.25 1.75 2; 1.5 1.75 2.25 2.5; 2.5 2.75 3.25 3.5; 3 3.25 3.75 4]);
// bicubic (a = -0.5) overshoots at the corners: 0.71875 = 1 - 9/32
b = imresize([1 2; 3 4], 2);
assert_checkequal(b(1, 1:2), [0.71875 1.015625]);
assert_checkequal(b(4, 3:4), [3.984375 4.28125]);
// shrinking widens the kernel: [1 2 3 4] halved with the triangle is
// (1/8 + 3/8) * 1 + 3/8 * 2 + 1/8 * 3 and 1/8 * 2 + 3/8 * 3 + 3/8 * 4 + 1/8 * 4
assert_checkequal(imresize([1 2 3 4], [1 2], "bilinear"), [1.625 3.375]);
assert_checkequal(imresize([1 2 3 4], [1 2], "bilinear", "Antialiasing", %f), [1.5 3.5]);
// box when shrinking by a whole factor is the mean of each block ("area" too)
x = matrix(1:16, 4, 4);
assert_checkequal(imresize(x, 0.5, "box"), [3.5 11.5; 5.5 13.5]);
assert_checkequal(imresize(x, 0.5, "area"), [3.5 11.5; 5.5 13.5]);
// a scale of 1 gives the image back, for every method
for m = ["nearest" "bilinear" "bicubic" "box" "triangle" "cubic" "lanczos2" "lanczos3"]
    assert_checkalmostequal(imresize(x, 1, m), x, 1e-14);
end

// ---- against the reference rendering
grey = uint8(matrix([228 248 92 227 195 201 211 102 177 31 190 160 218 140 54 144 206 242 57 1 212 183 145 80 123 163 17 155 222 164 170 6 144 235 119 71 189 188 157 32 211 140 93 147 177 188 173 33 15 21 200 232 38 160 64 99 246 121 177 172 216 96 225], 7, 9));
colour = uint8(matrix([225 32 5 238 158 173 225 52 120 162 84 101 87 147 192 201 46 220 245 237 30 54 61 136 64 36 29 16 129 93 144 219 177 166 94 223 48 192 166 185 86 95 110 11 103 217 179 88 178 39 38 90 207 187 117 186 13 240 187 175 101 4 34 184 124 237 186 88 24 188 160 179 89 104 181 189 93 8 48 207 43 57 241 192 172 121 224 65 156 220], 5, 6, 3));
reals = matrix([0.6632396403215138 0.01979183960826314 0.0827535311385339 0.9819003254808369 0.2395418593907187 0.9868305006530744 0.9230680564074142 0.679923779633705 0.7307391117707629 0.5772092229938629 0.8039910048320532 0.12950920450922476 0.07175863771431701 0.04820302396844067 0.005253335199611797 0.6679320379514434 0.998464832903346 0.1019162763834528 0.5104667796946262 0.03926820219289806 0.6485460387363571 0.8595881219350545 0.5004926646171323 0.7563108458350842 0.3320762205092642 0.26045826322300014 0.33588179502412474 0.223364097016301 0.32136775663331074 0.6525713450100357], 6, 5);
cases = list(..
    list("grey", 0.5, "bicubic", "", uint8(matrix([172 156 189 188 133 149 94 148 163 128 138 135 119 174 106 66 181 167 154 188], 4, 5))), ..
    list("grey", 0.5, "bilinear", "", uint8(matrix([168 159 180 184 138 144 111 144 157 135 133 132 130 162 113 85 172 166 151 167], 4, 5))), ..
    list("grey", 0.5, "box", "", uint8(matrix([189 136 194 176 132 163 60 184 162 131 156 130 116 159 108 57 184 175 156 225], 4, 5))), ..
    list("grey", 0.5, "nearest", "", uint8(matrix([177 190 218 140 145 123 17 155 189 157 211 140 200 38 64 99 121 172 96 225], 4, 5))), ..
    list("grey", [4 4], "bicubic", "", uint8(matrix([169 147 183 181 147 138 110 129 134 165 118 115 145 173 148 118], 4, 4))), ..
    list("grey", [3 13], "bicubic", "", uint8(matrix([219 182 210 160 158 196 109 147 162 115 173 107 135 138 97 167 103 122 193 95 166 155 123 162 130 160 107 125 182 43 119 141 75 152 149 133 191 177 180], 3, 13))), ..
    list("grey", [10 5], "bilinear", "", uint8(matrix([170 195 180 83 166 200 174 190 190 184 103 129 147 135 174 165 106 63 107 181 177 170 162 154 98 88 125 164 157 132 73 126 175 190 164 142 124 102 83 70 152 152 164 196 149 147 186 108 118 165], 10, 5))), ..
    list("grey", 1.7, "bicubic", "", uint8(matrix([237 251 255 155 103 199 231 200 195 201 212 219 182 206 226 123 70 177 215 188 202 216 193 179 99 137 180 86 39 153 192 162 195 219 165 132 51 93 153 143 146 216 194 99 79 99 156 190 58 89 140 178 210 240 190 74 1 0 145 232 151 149 144 118 110 148 162 145 53 0 116 189 214 190 152 117 90 72 104 167 127 81 120 145 231 203 163 171 146 31 33 138 202 221 152 110 145 159 180 193 174 97 60 71 170 248 173 124 57 110 185 196 187 179 121 37 114 203 159 127 81 111 155 170 180 196 180 135 103 77 53 41 66 102 156 183 188 161 163 183 104 20 17 20 1 80 195 238 211 80 69 156 114 55 72 84 107 131 169 206 201 107 107 181 132 80 133 166 255 201 121 146 179 172 190 219 151 100 185 240 255 213 113 136 175 183 203 225 155 103 196 254], 12, 16))), ..
    list("grey", 0.3, "lanczos3", "", uint8(matrix([156 164 169 142 115 110 160 142 132], 3, 3))), ..
    list("grey", 0.5, "bicubic", "%f", uint8(matrix([202 119 205 164 127 176 25 216 164 129 170 121 108 154 107 42 189 181 155 255], 4, 5))), ..
    list("colour", 0.6, "bicubic", "", uint8(matrix([168 68 172 128 126 190 75 120 156 24 37 96 166 176 143 134 101 96 117 162 121 108 179 187 120 69 141 190 79 143 93 121 172 147 133 198], 3, 4, 3))), ..
    list("colour", [8 4], "bilinear", "", uint8(matrix([208 159 91 44 77 188 177 159 127 131 133 104 108 145 170 187 131 98 61 122 166 195 185 174 34 35 37 33 62 125 104 83 170 167 163 176 177 167 142 124 146 121 92 121 118 84 105 123 143 142 139 133 140 160 111 72 137 94 51 170 216 190 170 156 146 111 64 56 77 126 139 145 189 182 166 109 77 72 136 186 137 117 91 94 97 102 153 192 95 127 165 138 138 165 188 204], 8, 4, 3))), ..
    list("reals", 0.4, "bicubic", "", (matrix([0.4458081476191359 0.5920056082883441 0.5508085989776224 0.2844234078700117 0.5042250358507425 0.5624028707835077], 3, 2))), ..
    list("reals", [9 7], "bicubic", "", (matrix([0.6937176239267532 0.30937210411050675 -0.0627637729776383 -0.028081945662342324 0.5789665712559579 0.9562841935420086 0.26435331554991354 0.5720458050661053 1.0972595464864439 0.9052045017429039 0.6603942153390759 0.4332135743147908 0.48987232032975736 0.6412525240665832 0.7294050850781715 0.5867621388454558 0.509929041460139 0.4786939414205162 0.7334761893621022 0.6488095007250179 0.5680980623423363 0.5820912512771055 0.5529682162318094 0.6142046284776242 0.9153232994631496 0.4954022492241982 -0.018833498560267916 0.07339444422444731 0.06266518638943064 0.034000089539308144 -0.028198891239152174 0.3132500313429819 0.7564445742683282 1.018231967369219 0.5708488543278933 0.039655959958460024 0.41926748602085806 0.16921371549249242 0.03901625706299064 0.4100799111967133 0.7227564584954123 0.8571288269514922 0.6727837899822317 0.6083103402606727 0.602284757282868 0.49132137522857616 0.2714841115682062 0.1618731410523942 0.5060097347040108 0.629175743999715 0.5834798272333639 0.39770298680192473 0.5620191392386185 0.7849709245928088 0.3244289215999287 0.29490626980011897 0.27794772789396455 0.3187067064979368 0.24537217436823103 0.18803235224785494 0.27427000522923733 0.4861847687561444 0.6695407123800665], 9, 7))), ..
    list("reals", 2, "nearest", "", (matrix([0.6632396403215138 0.6632396403215138 0.01979183960826314 0.01979183960826314 0.0827535311385339 0.0827535311385339 0.9819003254808369 0.9819003254808369 0.2395418593907187 0.2395418593907187 0.9868305006530744 0.9868305006530744 0.6632396403215138 0.6632396403215138 0.01979183960826314 0.01979183960826314 0.0827535311385339 0.0827535311385339 0.9819003254808369 0.9819003254808369 0.2395418593907187 0.2395418593907187 0.9868305006530744 0.9868305006530744 0.9230680564074142 0.9230680564074142 0.679923779633705 0.679923779633705 0.7307391117707629 0.7307391117707629 0.5772092229938629 0.5772092229938629 0.8039910048320532 0.8039910048320532 0.12950920450922476 0.12950920450922476 0.9230680564074142 0.9230680564074142 0.679923779633705 0.679923779633705 0.7307391117707629 0.7307391117707629 0.5772092229938629 0.5772092229938629 0.8039910048320532 0.8039910048320532 0.12950920450922476 0.12950920450922476 0.07175863771431701 0.07175863771431701 0.04820302396844067 0.04820302396844067 0.005253335199611797 0.005253335199611797 0.6679320379514434 0.6679320379514434 0.998464832903346 0.998464832903346 0.1019162763834528 0.1019162763834528 0.07175863771431701 0.07175863771431701 0.04820302396844067 0.04820302396844067 0.005253335199611797 0.005253335199611797 0.6679320379514434 0.6679320379514434 0.998464832903346 0.998464832903346 0.1019162763834528 0.1019162763834528 0.5104667796946262 0.5104667796946262 0.03926820219289806 0.03926820219289806 0.6485460387363571 0.6485460387363571 0.8595881219350545 0.8595881219350545 0.5004926646171323 0.5004926646171323 0.7563108458350842 0.7563108458350842 0.5104667796946262 0.5104667796946262 0.03926820219289806 0.03926820219289806 0.6485460387363571 0.6485460387363571 0.8595881219350545 0.8595881219350545 0.5004926646171323 0.5004926646171323 0.7563108458350842 0.7563108458350842 0.3320762205092642 0.3320762205092642 0.26045826322300014 0.26045826322300014 0.33588179502412474 0.33588179502412474 0.223364097016301 0.223364097016301 0.32136775663331074 0.32136775663331074 0.6525713450100357 0.6525713450100357 0.3320762205092642 0.3320762205092642 0.26045826322300014 0.26045826322300014 0.33588179502412474 0.33588179502412474 0.223364097016301 0.223364097016301 0.32136775663331074 0.32136775663331074 0.6525713450100357 0.6525713450100357], 12, 10))));
for k = 1:size(cases)
    c = cases(k);
    execstr("a = " + c(1) + ";");
    if c(4) == "" then
        r = imresize(a, c(2), c(3));
    else
        execstr("r = imresize(a, c(2), c(3), ""Antialiasing"", " + c(4) + ");");
    end
    if type(a) == 8 then
        assert_checkequal(r, c(5));
    else
        assert_checkalmostequal(r, c(5), 1e-12, 1e-14);
    end
end
// the method is case-blind and may come as an option
assert_checkequal(imresize(grey, 0.5, "BiLinear"), cases(2)(5));
assert_checkequal(imresize(grey, 0.5, "Method", "bilinear"), cases(2)(5));
assert_checkequal(imresize(grey, 0.5, "method", "nearest"), cases(4)(5));

// ---- output sizes: ceil(scale * size); NaN keeps the aspect ratio
// (rows, cols, scale, out rows, out cols)
scaled = [
    7   9    0.5    4   5
    7   9    0.25   2   3
    7   9    3     21  27
    7   9    0.01   1   1
    3   5    1.5    5   8
];
for k = 1:size(scaled, 1)
    s = scaled(k, :);
    assert_checkequal(size(imresize(ones(s(1), s(2)), s(3))), s(4:5));
end
// (rows, cols, [rows cols] asked, out rows, out cols)
sized = [
   10  20    %nan  5      3   5
   10  20    5     %nan   5  10
   10  20    4     7      4   7
    7   9    %nan  4      4   4
    7   9    2     %nan   2   3
];
for k = 1:size(sized, 1)
    s = sized(k, :);
    assert_checkequal(size(imresize(ones(s(1), s(2)), s(3:4))), s(5:6));
end

// ---- every class and channel count keeps its class and planes
classes = list(uint8(grey), uint16(grey) * 200, int16(grey) - 100, int8(grey / 2), int32(grey) * 1000, double(grey) / 255);
for k = 1:size(classes)
    a = classes(k);
    for planes = [1 3 4]
        im = a;
        for p = 2:planes
            im(:, :, p) = a;
        end
        for m = ["nearest" "bilinear" "bicubic" "box"]
            r = imresize(im, [5 4], m);
            assert_checkequal(typeof(r), typeof(im));
            if type(im) == 8 then
                assert_checkequal(inttype(r), inttype(im));
            end
            if planes == 1 then
                assert_checkequal(size(r), [5 4]);
            else
                assert_checkequal(size(r), [5 4 planes]);
                assert_checkequal(r(:, :, planes), r(:, :, 1));
            end
            assert_checkequal(r(:, :, 1), imresize(a, [5 4], m));
        end
    end
end
// ---- large images, where the work is split among threads
// nearest shrinking by whole factors picks rows and columns k x + 1 - k/2
big = uint8(grand(240, 360, 3, "uin", 0, 255));
for k = [2 3 4]
    r = floor(k * (1:240/k) + 1 - k / 2);
    c = floor(k * (1:360/k) + 1 - k / 2);
    assert_checkequal(imresize(big, 1 / k, "nearest"), big(r, c, :));
end
// the pass along the columns (stripes of columns) sums as the one along the
// rows (whole columns): a column pass equals the row pass of the transpose
tall = grand(300, 1000, "def");
wide = uint8(grand(1000, 300, "uin", 0, 255));
for m = ["bilinear" "bicubic" "box" "lanczos3"]
    assert_checkequal(imresize(tall, [150 1000], m), imresize(tall', [1000 150], m)');
    assert_checkequal(imresize(wide, [433 300], m), imresize(wide', [300 433], m)');
end
// integer results are rounded (halves away from zero) and saturated: the
// bicubic overshoot of this row goes below 0 and above 255
d = imresize([0 255 0 255 255 0], [1 12]);
assert_checktrue(min(d) < 0 & max(d) > 255);
assert_checkequal(imresize(uint8([0 255 0 255 255 0]), [1 12]), uint8(min(max(round(d), 0), 255)));
assert_checkequal(imresize(int8([-128 127 -128 127]), [1 8]), int8(min(max(round(imresize([-128 127 -128 127], [1 8])), -128), 127)));
// logical: resized as 0/255, then > 128; nearest copies
l = [%t %f %f %t; %f %t %t %f];
assert_checkequal(imresize(l, 2, "nearest"), [%t %t %f %f %f %f %t %t; %t %t %f %f %f %f %t %t; %f %f %t %t %t %t %f %f; %f %f %t %t %t %t %f %f]);
r = imresize(l, [2 8], "bilinear");
assert_checkequal(typeof(r), "boolean");
assert_checkequal(r, imresize(uint8(l) * 255, [2 8], "bilinear") > 128);
// Inf and NaN survive nearest
assert_checkequal(imresize([%inf 1], [1 4], "nearest"), [%inf %inf 1 1]);
// a large colour image takes the parallel path with the same values
big = uint8(grand(300, 200, 3, "uin", 0, 255));
r = imresize(big, 0.5);
assert_checkequal(r(:, :, 2), imresize(big(:, :, 2), 0.5));
// each plane alone (below the parallel size) gives the same as within the image
assert_checkequal(r(:, :, 3), imresize(big(:, :, 3), 0.5));

// ---- uint8 images whose weights are all k / 2^n (halving, a quarter) take
// integer sums: the same bytes as the double path (TALMO_RESIZE=general),
// over sizes around the kernels' 32-sample blocks, each dimension alone and
// both in either order, random samples and the extremes 0 and 255 (booleans
// are resized as uint8; the other classes always take the double path)
sizes = [1 1 1; 2 3 1; 5 4 3; 7 9 1; 16 33 1; 63 64 1; 65 66 3; 67 130 1; 131 67 1; 130 2 1; 600 501 3];
for k = 1:size(sizes, 1)
    h = sizes(k, 1); w = sizes(k, 2);
    random = uint8(grand(h, w, sizes(k, 3), "uin", 0, 255));
    extremes = uint8(255 * grand(h, w, sizes(k, 3), "uin", 0, 1));
    targets = list(0.5, [ceil(h / 2) w], [h ceil(w / 2)], [ceil(h / 2) 2 * w], [ceil(h / 2) ceil(w / 4)], [h 2 * w]);
    for m = ["bilinear" "box" "triangle" "bicubic" "noaa"]
        for t = 1:size(targets)
            for im = list(random, extremes, extremes == uint8(255))
                if m == "noaa" then
                    args = list(targets(t), "bilinear", "Antialiasing", %f);
                else
                    args = list(targets(t), m);
                end
                setenv("TALMO_RESIZE", "general");
                expected = imresize(im, args(:));
                setenv("TALMO_RESIZE", "");
                assert_checkequal(imresize(im, args(:)), expected);
            end
        end
    end
end

// ---- errors
errors = [
    "imresize(uint32(grey), 2)"          "imresize: Wrong type for input argument #1: A uint8, uint16, int8, int16, int32, double or boolean image expected."
    "imresize(""a"", 2)"                 "imresize: Wrong type for input argument #1: A uint8, uint16, int8, int16, int32, double or boolean image expected."
    "imresize([], 2)"                    "imresize: Wrong size for input argument #1: A non-empty image expected."
    "imresize(grey, ""x"")"              "imresize: Wrong type for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, [1 2 3])"            "imresize: Wrong type for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, 0)"                  "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, -1)"                 "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, %inf)"               "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, [%nan %nan])"        "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, [2.5 3])"            "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, [0 3])"              "imresize: Wrong value for input argument #2: A positive scale or [rows cols] (positive integers, one may be %nan) expected."
    "imresize(grey, 1e6)"                "imresize: Wrong value for input argument #2: the result would have 7000000 x 9000000 pixels."
    "imresize(grey, 2, ""cubicspline"")" "imresize: Wrong value for input argument #3: ""nearest"", ""bilinear"", ""bicubic"", ""box"", ""area"", ""triangle"", ""cubic"", ""lanczos2"" or ""lanczos3"" expected."
    "imresize(grey, 2, 3)"               "imresize: Wrong type for input argument #3: A string expected."
    "imresize(grey, 2, ""Antialiasing"", 1)" "imresize: Wrong type for input argument #4: A boolean expected."
    "imresize(grey, 2, ""bicubic"", ""Scale"", 1)" "imresize: Wrong value for input argument #4: ""Method"" or ""Antialiasing"" expected."
    "imresize(grey, 2, ""bicubic"", ""Antialiasing"")" "imresize: Wrong number of input arguments: options come as name-value pairs."
    "imresize(grey)"                     "imresize: Wrong number of input argument(s): 2 to 7 expected."
    "[a, b] = imresize(grey, 2)"         "imresize: Wrong number of output argument(s): 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
