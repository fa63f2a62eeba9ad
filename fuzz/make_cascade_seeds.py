#!/usr/bin/python3
"""Writes the seed corpus of fuzz/fuzz_cascade: small cascades cut from
opencv-data's (the first trees of a first stage, with the features they use),
one for each kind the reader takes: Haar stumps, two-split trees with tilted
features, deeper trees, LBP, and the old Haar format.

    /usr/bin/python3 fuzz/make_cascade_seeds.py fuzz/corpus_cascade
"""
import cv2, sys, os
out = sys.argv[1]
H='/usr/share/opencv4/haarcascades/'; L='/usr/share/opencv4/lbpcascades/'
def small(path, ntrees, name):
    fs = cv2.FileStorage(path, cv2.FILE_STORAGE_READ)
    root = fs.getFirstTopLevelNode()
    lbp = root.getNode('featureType').string() == 'LBP'
    cats = int(root.getNode('featureParams').getNode('maxCatCount').real())
    step = 3 + ((cats + 31)//32 if cats > 0 else 1)
    st = root.getNode('stages').at(0)
    weak = st.getNode('weakClassifiers')
    trees = []; used = {}
    for t in range(min(ntrees, weak.size())):
        w = weak.at(t); inn = w.getNode('internalNodes'); lv = w.getNode('leafValues')
        vals = [inn.at(i).real() for i in range(inn.size())]
        for k in range(0, len(vals), step):
            f = int(vals[k+2]); used.setdefault(f, len(used)); vals[k+2] = used[f]
        trees.append((vals, [lv.at(i).real() for i in range(lv.size())]))
    feats = root.getNode('features')
    w = cv2.FileStorage('x.xml', cv2.FILE_STORAGE_WRITE | cv2.FILE_STORAGE_MEMORY)
    w.startWriteStruct('cascade', cv2.FILE_NODE_MAP)
    w.write('stageType', 'BOOST'); w.write('featureType', 'LBP' if lbp else 'HAAR')
    w.write('height', int(root.getNode('height').real())); w.write('width', int(root.getNode('width').real()))
    w.startWriteStruct('featureParams', cv2.FILE_NODE_MAP); w.write('maxCatCount', cats); w.endWriteStruct()
    w.write('stageNum', 1)
    w.startWriteStruct('stages', cv2.FILE_NODE_SEQ); w.startWriteStruct('', cv2.FILE_NODE_MAP)
    w.write('maxWeakCount', len(trees)); w.write('stageThreshold', st.getNode('stageThreshold').real() - 0.5)
    w.startWriteStruct('weakClassifiers', cv2.FILE_NODE_SEQ)
    for vals, leaves in trees:
        w.startWriteStruct('', cv2.FILE_NODE_MAP)
        w.startWriteStruct('internalNodes', cv2.FILE_NODE_SEQ | cv2.FILE_NODE_FLOW)
        for k in range(0, len(vals), step):
            for j in range(step):
                v = vals[k+j]
                w.write('', int(v) if (j < 3 or cats > 0) else float(v))
        w.endWriteStruct()
        w.startWriteStruct('leafValues', cv2.FILE_NODE_SEQ | cv2.FILE_NODE_FLOW)
        for v in leaves: w.write('', float(v))
        w.endWriteStruct(); w.endWriteStruct()
    w.endWriteStruct(); w.endWriteStruct(); w.endWriteStruct()
    w.startWriteStruct('features', cv2.FILE_NODE_SEQ)
    for f in sorted(used, key=used.get):
        fn = feats.at(f)
        w.startWriteStruct('', cv2.FILE_NODE_MAP)
        if lbp:
            r = fn.getNode('rect'); w.startWriteStruct('rect', cv2.FILE_NODE_SEQ | cv2.FILE_NODE_FLOW)
            for i in range(4): w.write('', int(r.at(i).real()))
            w.endWriteStruct()
        else:
            rs = fn.getNode('rects'); w.startWriteStruct('rects', cv2.FILE_NODE_SEQ)
            for i in range(rs.size()):
                r = rs.at(i); w.startWriteStruct('', cv2.FILE_NODE_SEQ | cv2.FILE_NODE_FLOW)
                for j in range(4): w.write('', int(r.at(j).real()))
                w.write('', float(r.at(4).real())); w.endWriteStruct()
            w.endWriteStruct()
            if not fn.getNode('tilted').empty(): w.write('tilted', int(fn.getNode('tilted').real()))
        w.endWriteStruct()
    w.endWriteStruct(); w.endWriteStruct()
    open(os.path.join(out, name), 'w').write(w.releaseAndGetString())
small(H+'haarcascade_frontalface_default.xml', 3, 'haar_stumps.xml')
small(H+'haarcascade_lefteye_2splits.xml', 3, 'haar_2splits_tilted.xml')
small(H+'haarcascade_eye_tree_eyeglasses.xml', 2, 'haar_trees_tilted.xml')
small(L+'lbpcascade_frontalface.xml', 2, 'lbp.xml')
# The old format: the first stage of the plate cascade, its first two trees.
t = open(H+'haarcascade_licence_plate_rus_16stages.xml').read()
head = t[:t.index('<!-- tree 2 -->')]
head = head[:head.rindex('<_>')]
open(os.path.join(out, 'old_format.xml'), 'w').write(head + '''</trees>
      <stage_threshold>-2.0683259963989258e+000</stage_threshold>
      <parent>-1</parent>
      <next>-1</next></_></stages></haarcascade_pltzzz64x16_16STG>
</opencv_storage>
''')
