// video = read(v)             every frame of the VideoReader v
// video = read(v, k)          frame k
// video = read(v, [a b])      frames a to b; Inf stands for the last frame
//
// video: H x W x 3 x N uint8, the frames stacked along dimension 4 (H x W x 3
// for one frame), read with readFrame: reading with readFrame goes on after
// the last frame read.
//
// The name is Scilab's first: every call whose first argument is not a
// VideoReader goes to Scilab's own read (a builtin, kept by the loader as
// talmo_builtin_read), unchanged, with the outputs asked for; only a missing
// file of a name of 800 bytes or more, which crashes Scilab's read, gets the
// error Scilab gives a shorter one without reaching it.
//
// Category: video
function varargout = read(varargin)
    nin = size(varargin);
    if nin > 0 & type(varargin(1)) == 10 & size(varargin(1), "*") == 1 then
        // Scilab's read overruns a buffer when it reports a missing file
        // whose name has 800 bytes or more: its report, without the crash.
        name = varargin(1);
        if length(ascii(name)) >= 800 & ~isfile(name) then
            error(999, msprintf("File ""%s"" does not exist or read access denied.", name));
        end
    end
    if nin == 0 | typeof(varargin(1)) <> "VideoReader" then
        // as many outputs as asked for: the builtin judges the count
        outs = "out" + string(1:max(argn(1), 1));
        execstr("[" + strcat(outs, ",") + "] = talmo_builtin_read(varargin(:));");
        execstr("varargout = list(" + strcat(outs, ",") + ");");
        return;
    end

    fname = "read";
    if nin > 2 then
        error(msprintf(_("%s: Wrong number of input arguments: %d to %d expected.\n"), fname, 1, 2));
    end
    if argn(1) > 1 then
        error(msprintf(_("%s: Wrong number of output arguments: %d expected.\n"), fname, 1));
    end
    v = varargin(1);
    n = v.NumFrames;
    more = %f;
    if n == 0 then
        // a stream's count is not known (VideoReader's AllowStreams)
        try
            more = hasFrame(v);
        catch
        end
    end
    if more then
        error(msprintf(_("%s: The number of frames of %s is not known (a stream): read its frames with hasFrame and readFrame.\n"), fname, v.Name));
    end
    span = [1 n];
    if nin == 2 then
        span = varargin(2);
        if type(span) <> 1 | ~isreal(span) | and(size(span, "*") <> [1 2]) then
            error(msprintf(_("%s: Wrong type for input argument #%d: A frame number or [first last] expected.\n"), fname, 2));
        end
        span(span == %inf) = n;
        if size(span, "*") == 1 then
            span = [span span];
        end
        if or(span < 1) | or(span <> floor(span)) | span(1) > span(2) then
            error(msprintf(_("%s: Wrong value for input argument #%d: Frame numbers from 1, the first not after the last, expected.\n"), fname, 2));
        end
        if span(2) > n then
            error(msprintf(_("%s: Frame %d is beyond the end of %s, which has %d frames.\n"), ..
                           fname, span(2), v.Path + "/" + v.Name, n));
        end
    end
    if span(2) < span(1) then
        varargout = list(uint8([]));   // a file without frames
        return;
    end

    count = span(2) - span(1) + 1;
    try
        video = readFrame(v, span(1));
        if count > 1 then
            video(:, :, :, count) = uint8(0);      // the whole stack at once
            for k = 2:count
                video(:, :, :, k) = readFrame(v);  // in order: no seek
            end
        end
    catch
        // readFrame's words (a closed reader), under this function's name
        msg = lasterror();
        if strindex(msg, "readFrame: ") == 1 then
            msg = fname + ": " + part(msg, length("readFrame: ") + 1:length(msg));
        end
        error(msg);
    end
    varargout = list(video);
endfunction
