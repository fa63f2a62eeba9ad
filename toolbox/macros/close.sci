// close(v)     closes a VideoReader, as closeVideo(v)
// close(w)     closes a VideoWriter, as closeVideo(w)
//
// The name is Scilab's first: every other call (a figure, its number, a GUI's
// name, no argument) goes to Scilab's own close, unchanged.
//
// Category: video
function close(varargin)
    if size(varargin) == 1 then
        if or(typeof(varargin(1)) == ["VideoReader", "VideoWriter"]) then
            closeVideo(varargin(1));
            return;
        end
    end
    // Scilab's own close lives in its GUI library, which stays loaded (and
    // protected from clear) all session long; scilab-cli has none, and says
    // what it says for any name it does not know.
    if ~isdef("guilib") then
        error(999, "Undefined variable: close");
    end
    scilab_close = guilib.close;
    scilab_close(varargin(:));
endfunction
