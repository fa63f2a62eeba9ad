// Runs the examples of the toolbox's help pages (help/en_US/<chapter>/*.xml, every
// <programlisting role="example">), each in a function scope of its own and a
// scratch directory, and gives back one line per failure ("page: message").
//
//   exec(talmo_getpath() + "/tests/support/help_examples.sci", -1);
//   [failures, ran] = talmo_run_help_examples(figures);
//
// figures = %f: the examples that draw nothing (those that use figures are
// left out: scilab-cli has none); figures = %t: only the examples that draw.
// Pages without an example are failures too.  A page whose function (its
// refname) is not defined in the session is left out and named in `missing`:
// its page came before its code.

function [failures, ran, missing] = talmo_run_help_examples(figures)
    failures = [];
    missing = [];
    ran = 0;
    ns = ["db", "http://docbook.org/ns/docbook"];
    drawing = "/\b(scf|gcf|gca|figure|plot|plot2d|Matplot|imshow|imhist|xs2png|subplot)\s*\(/";
    // (a folder a chapter)
    root = talmo_getpath() + "/help/en_US/";
    pages = [];
    for chapter = listfiles(root)'
        if isdir(root + chapter) then
            pages = [pages; listfiles(root + chapter + "/*.xml")];
        end
    end
    pages = gsort(pages, "g", "i");
    here = pwd();
    for p = pages'
        page = basename(p);
        doc = xmlRead(p);
        names = xmlXPath(doc, "//db:refname", ns);
        if size(names, "*") > 0 then
            if ~isdef(names(1).content) then
                missing = [missing; page];
                xmlDelete(doc);
                continue;
            end
        end
        found = xmlXPath(doc, "//db:programlisting[@role=''example'']", ns);
        if size(found, "*") == 0 then
            failures = [failures; page + ": no example"];
        end
        for k = 1:size(found, "*")
            code = found(k).content;
            code = strsplit(strcat(code(:)', ascii(10)), ascii(10));
            draws = or(grep(code, drawing, "r") > 0);
            if draws <> figures then
                continue;
            end
            scratch = TMPDIR + "/help_example_" + page + "_" + string(k);
            mkdir(scratch);
            cd(scratch);
            [ok, message] = talmo_run_one_example(code);
            cd(here);
            ran = ran + 1;
            if ~ok then
                failures = [failures; page + ": " + message];
            end
            if exists("avicloseall") then
                avicloseall();
            end
            if figures then
                xdel(winsid());
            end
        end
        xmlDelete(doc);
    end
endfunction

// The example's variables stay in this function's scope.
function [ok, message] = talmo_run_one_example(code)
    message = "";
    ok = execstr(code, "errcatch") == 0;
    if ~ok then
        message = strcat(lasterror(), " ");
    end
endfunction
