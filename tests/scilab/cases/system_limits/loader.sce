// With too few file descriptors left, Scilab's isfile says F and mgetl gives
// no lines: the loader once took the gateway tables for missing or empty,
// registered nothing and went on, and the first call said "Undefined variable:
// talmo_init".  The refusal is the loader's error.  The session is run under
// each limit from 12 to 24 descriptors (where Scilab itself starts, the loader
// either loads the toolbox or says why not), then once without a limit.

//## loader_short_of_descriptors
//$ wrap for n in $(seq 12 24); do (ulimit -n $n; "$@" > limit_$n.log 2>&1); done; exec "$@"
//$ check ! grep -l "Undefined variable" limit_*.log
//$ check grep -l "talmo: can not \(open\|read\) .*primitives\.txt (is the process out of file descriptors, ulimit -n?)" limit_*.log
//$ check grep -l "TALMO-LOADED" limit_*.log
mprintf("\nTALMO-LOADED\n");
