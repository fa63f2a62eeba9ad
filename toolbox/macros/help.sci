// help(key, ...)   Scilab's help, the toolbox's pages for the names it shares
//
// The key goes through talmo_help_key (close, read, hsv2rgb and help open
// the toolbox's pages, which document Scilab's forms as well and link to
// Scilab's own); every argument then goes to Scilab's own help, unchanged,
// which judges them and raises its own errors.
//
// Category: toolbox
function help(varargin)
    if size(varargin) >= 1 then
        varargin(1) = talmo_help_key(varargin(1));
    end
    // Scilab's own help is a macro of its help tools' library, loaded (and
    // protected from clear) all session long.
    scilab_help = helptoolslib.help;
    scilab_help(varargin(:));
endfunction
