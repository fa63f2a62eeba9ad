// ulink() while values of the toolbox are alive: the libraries stay mapped
// (values and registered functions keep their code), and whatever is still
// open when the session ends is closed: writers finish their files.  Each case
// leaves user.avi (5 frames, the last of value 100) from VideoWriter and
// prim.avi (3 frames, the last 180) from the primitives' avifile, which the
// checks decode.
function make_source()
    w = VideoWriter("source.avi");
    for k = 1:4
        writeVideo(w, uint8(50 * ones(32, 48, 3)));
    end
    closeVideo(w);
endfunction

// Opens everything, writes part of each file: [w, s, r, t].
function [w, s, r, t] = open_all()
    make_source();
    w = VideoWriter("user.avi");
    for k = 1:4
        writeVideo(w, uint8(20 * k * ones(32, 48, 3)));
    end
    s = avifile("prim.avi", [48; 32]);
    for k = 1:2
        addframe(s, uint8(60 * k * ones(32, 48, 3)));
    end
    r = VideoReader("source.avi");
    f = readFrame(r);
    im = uint8(zeros(64, 64, 3));
    im(20:40, 20:40, 1) = 255;
    t = camshiftTracker(im, [20 20 20 20]);
endfunction

// The last frames, after ulink.
function finish_writing(w, s)
    writeVideo(w, uint8(100 * ones(32, 48, 3)));
    addframe(s, uint8(180 * ones(32, 48, 3)));
endfunction

//## ulink_clear_exit
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' user.avi 5 100
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' prim.avi 3 180
//$ check test "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 user.avi)" = 5
[w, s, r, t] = open_all();
finish_writing(w, s);
ulink();
clear w r t
// The tracker's and reader's code is still there after ulink.
clear

//## ulink_then_exit_with_everything_open
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' user.avi 5 100
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' prim.avi 3 180
[w, s, r, t] = open_all();
ulink();
// Still callable: the values and the registered functions keep their code.
finish_writing(w, s);
assert_checkequal(size(readFrame(r)), [32 48 3]);
assert_checkequal(size(trackObject(t, uint8(zeros(64, 64, 3))), 1), 1);
assert_checkequal(rgb2gray(uint8(ones(2, 2, 3))), uint8(ones(2, 2)));

//## exit_inside_a_function_after_ulink
// exit() with the values in a function's scope and a global one.
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' user.avi 5 100
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' prim.avi 3 180
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' global.avi 2 70
function in_a_function()
    global g
    g = VideoWriter("global.avi");
    writeVideo(g, uint8(10 * ones(32, 48, 3)));
    writeVideo(g, uint8(70 * ones(32, 48, 3)));
    [w, s, r, t] = open_all();
    ulink();
    finish_writing(w, s);
    exit(0);
endfunction
in_a_function();

//## load_again_after_ulink
// The loader after ulink: the functions are still registered and their
// library is still there; the VideoWriter opened before goes on (talmo_init
// closes the primitives' first stream, which finishes its file).
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' user.avi 5 100
//$ check /usr/bin/python3 -c 'import cv2,sys;c=cv2.VideoCapture(sys.argv[1]);f=[];exec("while True:\n ok,x=c.read()\n if not ok: break\n f.append(x.mean())");print(f);sys.exit(0 if len(f)==int(sys.argv[2]) and abs(f[-1]-float(sys.argv[3]))<4 else 1)' prim.avi 2 120
[w, s, r, t] = open_all();
ulink();
exec(getenv("TALMO_ROOT") + "/toolbox/loader.sce", -1);
writeVideo(w, uint8(100 * ones(32, 48, 3)));
closeVideo(w);
assert_checkequal(avilistopened(), []);
