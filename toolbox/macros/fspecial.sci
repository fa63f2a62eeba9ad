// h = fspecial(type)
// h = fspecial("average" [, hsize])          hsize: n or [rows cols], default [3 3]
// h = fspecial("disk" [, radius])            radius > 0, default 5
// h = fspecial("gaussian" [, hsize [, sigma]])   default [3 3], 0.5
// h = fspecial("laplacian" [, alpha])        alpha in [0, 1], default 0.2
// h = fspecial("log" [, hsize [, sigma]])    default [5 5], 0.5
// h = fspecial("motion" [, len [, theta]])   default 9 pixels, 0 degrees
// h = fspecial("prewitt")                    [1 1 1; 0 0 0; -1 -1 -1]
// h = fspecial("sobel")                      [1 2 1; 0 0 0; -1 -2 -1]
// h = fspecial("unsharp" [, alpha])          alpha in [0, 1], default 0.2
//
// Predefined 2-D correlation kernels, with MATLAB's definitions and defaults.
// The type is matched without regard to case and may be shortened to any
// unambiguous prefix ("gauss").  A kernel has at most 16777216 elements
// (4096 x 4096): its size is checked before any of it is made.
//
// Category: filtering
function h = fspecial(varargin)
    fname = "fspecial";
    nin = size(varargin);
    if nin < 1 | nin > 3 then
        error(msprintf(_("%s: Wrong number of input arguments: %d to %d expected.\n"), fname, 1, 3));
    end
    types = ["average", "disk", "gaussian", "laplacian", "log", "motion", "prewitt", "sobel", "unsharp"];
    kind = varargin(1);
    if type(kind) <> 10 | size(kind, "*") <> 1 then
        error(msprintf(_("%s: Wrong type for input argument #%d: A string expected.\n"), fname, 1));
    end
    kind = convstr(kind, "l");
    hits = types(strindex_prefix(types, kind));
    if size(hits, "*") <> 1 then
        error(msprintf(_("%s: Wrong value for input argument #%d: Must be in the set {%s}.\n"), ..
            fname, 1, strcat(""""  + types + """", ", ")));
    end
    kind = hits;
    maxargs = [2 2 3 2 3 3 1 1 2];
    most = maxargs(types == kind);
    if nin > most then
        error(msprintf(_("%s: Wrong number of input arguments: %d to %d expected for ""%s"".\n"), ..
            fname, 1, most, kind));
    end

    select kind
    case "average"
        hsize = fspecial_size(varargin, 2, [3 3]);
        fspecial_fits(hsize, 2, "hsize");
        h = ones(hsize(1), hsize(2)) / prod(hsize);
    case "disk"
        rad = fspecial_real(varargin, 2, 5, "A positive real scalar", 0);
        fspecial_fits((2 * ceil(rad - 0.5) + 1) * [1 1], 2, "radius");
        h = fspecial_disk(rad);
    case "gaussian"
        hsize = fspecial_size(varargin, 2, [3 3]);
        fspecial_fits(hsize, 2, "hsize");
        sigma = fspecial_sigma(varargin, 2);
        h = fspecial_gauss(hsize, sigma);
    case "laplacian"
        alpha = fspecial_alpha(varargin);
        h = 4 / (alpha + 1) * [alpha/4, (1-alpha)/4, alpha/4; ..
                               (1-alpha)/4, -1, (1-alpha)/4; ..
                               alpha/4, (1-alpha)/4, alpha/4];
    case "log"
        hsize = fspecial_size(varargin, 2, [5 5]);
        fspecial_fits(hsize, 2, "hsize");
        // Its weights divide by sigma^4.
        sigma = fspecial_sigma(varargin, 4);
        std2 = sigma^2;
        [x, y] = fspecial_grid(hsize);
        g = fspecial_gauss(hsize, sigma);
        h1 = g .* (x .* x + y .* y - 2 * std2) / std2^2;
        // Made to sum to zero, so that a flat region gives no response.
        h = h1 - sum(h1) / prod(hsize);
    case "motion"
        len = fspecial_real(varargin, 2, 9, "A positive real scalar", 0);
        theta = fspecial_real(varargin, 3, 0, "A real scalar", -%inf);
        fspecial_fits(fspecial_motion_size(len, theta), 2, "length");
        h = fspecial_motion(len, theta);
    case "prewitt"
        h = [1 1 1; 0 0 0; -1 -1 -1];
    case "sobel"
        h = [1 2 1; 0 0 0; -1 -2 -1];
    case "unsharp"
        alpha = fspecial_alpha(varargin);
        h = 1 / (alpha + 1) * [-alpha, alpha-1, -alpha; ..
                               alpha-1, alpha+5, alpha-1; ..
                               -alpha, alpha-1, -alpha];
    end
endfunction

// Indices of the names that begin with s.
function k = strindex_prefix(names, s)
    k = find(part(names, 1:length(s)) == s & length(s) > 0);
endfunction

function hsize = fspecial_size(args, pos, default)
    if size(args) < pos then
        hsize = default;
        return
    end
    hsize = args(pos);
    if type(hsize) <> 1 | ~isreal(hsize) | and(size(hsize, "*") <> [1 2]) then
        error(msprintf(_("%s: Wrong type for input argument #%d: A positive integer or a vector of two expected.\n"), "fspecial", pos));
    end
    if or(hsize < 1 | hsize <> round(hsize) | abs(hsize) == %inf) then
        error(msprintf(_("%s: Wrong value for input argument #%d: Positive integers expected.\n"), "fspecial", pos));
    end
    if size(hsize, "*") == 1 then
        hsize = [hsize hsize];
    end
    hsize = matrix(hsize, 1, 2);
endfunction

// A real scalar argument, greater than `lowest` (or any when lowest is -%inf).
function v = fspecial_real(args, pos, default, what, lowest)
    if size(args) < pos then
        v = default;
        return
    end
    v = args(pos);
    if type(v) <> 1 | ~isreal(v) | size(v, "*") <> 1 then
        error(msprintf(_("%s: Wrong type for input argument #%d: %s expected.\n"), "fspecial", pos, what));
    end
    if isnan(v) | abs(v) == %inf | (lowest > -%inf & ~(v > lowest)) then
        error(msprintf(_("%s: Wrong value for input argument #%d: %s expected.\n"), "fspecial", pos, what));
    end
endfunction

// Kernels are made whole, with a few temporaries of their size: one beyond
// this many elements would exhaust the memory (or Scilab's index range, a
// crash at 46341 x 46341) before it is of any use to a filter.
function fspecial_fits(rc, pos, what)
    most = 2^24;
    if prod(rc) > most then
        error(msprintf(_("%s: Wrong value for input argument #%d: the %s gives a %.15g x %.15g kernel; at most %d elements (4096 x 4096) expected.\n"), ..
            "fspecial", pos, what, rc(1), rc(2), most));
    end
endfunction

// sigma, argument #3, whose `power`th power (2 for the gaussian's 2*sigma^2,
// 4 for the log's sigma^4) must stay a positive finite number: a smaller or
// larger one would give a kernel of 0/0.
function sigma = fspecial_sigma(args, power)
    sigma = fspecial_real(args, 3, 0.5, "A positive real scalar", 0);
    lo = 10^(-300 / power);
    hi = 10^(300 / power);
    if sigma < lo | sigma > hi then
        error(msprintf(_("%s: Wrong value for input argument #%d: A positive real scalar in [%g, %g] expected.\n"), ..
            "fspecial", 3, lo, hi));
    end
endfunction

// The size fspecial_motion gives, computed as it does, before anything is made.
function rc = fspecial_motion_size(len, theta)
    len = max(1, len);
    half = (len - 1) / 2;
    phi = pmodulo(theta, 180) / 180 * %pi;
    sx = fix(half * cos(phi) + sign(cos(phi)) - len * %eps);
    sy = fix(half * sin(phi) + 1 - len * %eps);
    rc = [2 * (sy + 1) - 1, 2 * (abs(sx) + 1) - 1];
endfunction

function alpha = fspecial_alpha(args)
    alpha = fspecial_real(args, 2, 0.2, "A real scalar in [0, 1]", -%inf);
    if alpha < 0 | alpha > 1 then
        error(msprintf(_("%s: Wrong value for input argument #%d: A real scalar in [0, 1] expected.\n"), "fspecial", 2));
    end
endfunction

// Offsets from the centre, x along the columns and y down the rows.
function [x, y] = fspecial_grid(hsize)
    siz = (hsize - 1) / 2;
    [x, y] = meshgrid(-siz(2):siz(2), -siz(1):siz(1));
endfunction

function h = fspecial_gauss(hsize, sigma)
    [x, y] = fspecial_grid(hsize);
    h = exp(-(x .* x + y .* y) / (2 * sigma^2));
    h(h < %eps * max(h)) = 0;
    s = sum(h);
    if s <> 0 then
        h = h / s;
    end
endfunction

// Each weight is the area of its pixel that the disk of radius rad covers.
function h = fspecial_disk(rad)
    crad = ceil(rad - 0.5);
    if crad == 0 then
        // One pixel holds the whole disk (and rad^2 may underflow to 0).
        h = 1;
        return
    end
    [x, y] = meshgrid(-crad:crad, -crad:crad);
    maxxy = max(abs(x), abs(y));
    minxy = min(abs(x), abs(y));
    r2 = rad^2;
    // The arguments of sqrt are negative only where the mask discards them:
    // clamped, so that no complex value appears.
    m1 = bool2s(r2 < (maxxy + 0.5).^2 + (minxy - 0.5).^2) .* (minxy - 0.5) + ..
         bool2s(r2 >= (maxxy + 0.5).^2 + (minxy - 0.5).^2) .* sqrt(max(r2 - (maxxy + 0.5).^2, 0));
    m2 = bool2s(r2 > (maxxy - 0.5).^2 + (minxy + 0.5).^2) .* (minxy + 0.5) + ..
         bool2s(r2 <= (maxxy - 0.5).^2 + (minxy + 0.5).^2) .* sqrt(max(r2 - (maxxy - 0.5).^2, 0));
    a1 = asin(max(min(m1 / rad, 1), -1));
    a2 = asin(max(min(m2 / rad, 1), -1));
    rim = ((r2 < (maxxy + 0.5).^2 + (minxy + 0.5).^2) & (r2 > (maxxy - 0.5).^2 + (minxy - 0.5).^2)) | ..
          ((minxy == 0) & (maxxy - 0.5 < rad) & (maxxy + 0.5 >= rad));
    sgrid = (r2 * (0.5 * (a2 - a1) + 0.25 * (sin(2 * a2) - sin(2 * a1))) - ..
             (maxxy - 0.5) .* (m2 - m1) + (m1 - minxy + 0.5)) .* bool2s(rim);
    sgrid = sgrid + bool2s((maxxy + 0.5).^2 + (minxy + 0.5).^2 < r2);
    sgrid(crad + 1, crad + 1) = min(%pi * r2, %pi / 2);
    if crad > 0 & rad > crad - 0.5 & r2 < (crad - 0.5)^2 + 0.25 then
        m1 = sqrt(r2 - (crad - 0.5)^2);
        m1n = m1 / rad;
        sg0 = 2 * (r2 * (0.5 * asin(m1n) + 0.25 * sin(2 * asin(m1n))) - m1 * (crad - 0.5));
        sgrid(2 * crad + 1, crad + 1) = sg0;
        sgrid(crad + 1, 2 * crad + 1) = sg0;
        sgrid(crad + 1, 1) = sg0;
        sgrid(1, crad + 1) = sg0;
        sgrid(2 * crad, crad + 1) = sgrid(2 * crad, crad + 1) - sg0;
        sgrid(crad + 1, 2 * crad) = sgrid(crad + 1, 2 * crad) - sg0;
        sgrid(crad + 1, 2) = sgrid(crad + 1, 2) - sg0;
        sgrid(2, crad + 1) = sgrid(2, crad + 1) - sg0;
    end
    sgrid(crad + 1, crad + 1) = min(sgrid(crad + 1, crad + 1), 1);
    h = sgrid / sum(sgrid);
endfunction

// A line of len pixels at theta degrees counter-clockwise, one pixel wide,
// its weights from each pixel's distance to the line.
function h = fspecial_motion(len, theta)
    len = max(1, len);
    half = (len - 1) / 2;
    phi = pmodulo(theta, 180) / 180 * %pi;
    cosphi = cos(phi);
    sinphi = sin(phi);
    xsign = sign(cosphi);
    linewdt = 1;
    // eps keeps the half grid to its right size at 0 and 90 degrees.
    sx = fix(half * cosphi + linewdt * xsign - len * %eps);
    sy = fix(half * sinphi + linewdt - len * %eps);
    [x, y] = meshgrid(0:xsign:sx, 0:sy);
    dist2line = y * cosphi - x * sinphi;
    rad = sqrt(x .^ 2 + y .^ 2);
    // Beyond the end point but within the line's width: distance to the end.
    lastpix = find(rad >= half & abs(dist2line) <= linewdt);
    x2lastpix = half - abs((x(lastpix) + dist2line(lastpix) * sinphi) / cosphi);
    dist2line(lastpix) = sqrt(dist2line(lastpix) .^ 2 + x2lastpix .^ 2);
    dist2line = linewdt + %eps - abs(dist2line);
    dist2line(dist2line < 0) = 0;
    // The other half is the same rotated by 180 degrees about the centre.
    [a, b] = size(dist2line);
    h = zeros(2 * a - 1, 2 * b - 1);
    h(1:a, 1:b) = dist2line($:-1:1, $:-1:1);
    h(a:2 * a - 1, b:2 * b - 1) = dist2line;
    h = h ./ (sum(h) + %eps * len * len);
    if cosphi > 0 then
        h = h($:-1:1, :);
    end
endfunction
