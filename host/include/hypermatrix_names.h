/* A hypermatrix is an mlist whose first element is the 1x3 string matrix of
 * these names, in this order: the one place they are written.  The stand-in's
 * values, the bridge and the Scilab 6 adapter all use it. */
#ifndef HYPERMATRIX_NAMES_H
#define HYPERMATRIX_NAMES_H

static const char *const HostHypermatrixNames[3] = {"hm", "dims", "entries"};

#endif
