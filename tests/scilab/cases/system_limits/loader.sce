// With too few file descriptors left, Scilab's isfile says F and mgetl gives
// no lines: the loader once took the gateway tables for missing or empty,
// registered nothing and went on, and the first call said "Undefined variable:
// talmo_init".  The refusal is the loader's error.  (Nothing of the toolbox
// is loaded: the runner's own exec of the loader is the one that fails.)

//## loader_short_of_descriptors
//$ wrap ulimit -n 17; exec "$@"
//$ error ^talmo: can not (open|read) .*/etc//?primitives\.txt \(is the process out of file descriptors, ulimit -n\?\)\.$
