/*
 * The interpreter's native stack interface, as a gateway library sees it.
 *
 * One header for the three host generations; TALMO_HOST_GENERATION (1, 2 or 3)
 * selects what a generation offers: generation 1 has MyFree and no
 * FreeRhsSVar, generation 3 adds pvApiCtx.  Code compiled once for every
 * generation defines none and sees only what all three offer.
 */
#ifndef SCI_HOST_H
#define SCI_HOST_H

#if defined(TALMO_HOST_GENERATION) && (TALMO_HOST_GENERATION < 1 || TALMO_HOST_GENERATION > 3)
#error "TALMO_HOST_GENERATION must be 1, 2 or 3"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Common blocks.  Only the byte offsets are part of the interface:
 * Fin at 32, Lhs at 40, Rhs at 44 of com_; Top at 4 of vstk_;
 * LhsVar(k) at 28676 + 4(k - 1) of intersci_. */
typedef struct {
    int ddt, err, lct[6];
    int fin, fun, lhs, rhs;
    int sym, syn[6], char1, fin2, fun2;
} HostComBlock;

#define HOST_MAX_VARS 1024
typedef struct {
    int bot, top, idstk[6], lstk[HOST_MAX_VARS], leps, bbot, bot0, isiz, gbot, gtop, infstk[HOST_MAX_VARS];
} HostVstkBlock;

typedef struct {
    int iwhere[HOST_MAX_VARS], nbrows[HOST_MAX_VARS], nbcols[HOST_MAX_VARS], itflag[HOST_MAX_VARS],
        ntypes[HOST_MAX_VARS], lad[HOST_MAX_VARS], ladc[HOST_MAX_VARS];
    int nbvars;
    int lhsvar[HOST_MAX_VARS];
} HostIntersciBlock;

typedef struct { double *Stk; } HostStackBlock;

extern HostComBlock com_;
extern HostVstkBlock vstk_;
extern HostIntersciBlock intersci_;
extern HostStackBlock stack_;

#define Fin (com_.fin)
#define Lhs (com_.lhs)
#define Rhs (com_.rhs)
#define Top (vstk_.top)
#define LhsVar(k) (intersci_.lhsvar[(k) - 1])

/* Stack positions l are 1-based: doubles at stk(l), 32-bit words at istk(l),
 * bytes at cstk(l). */
#define stk(l) (stack_.Stk + (l) - 1)
#define istk(l) (((int *)stack_.Stk) + (l) - 1)
#define cstk(l) (((char *)stack_.Stk) + (l) - 1)

/* Host types. */
enum {
    sci_matrix = 1,
    sci_boolean = 4,
    sci_ints = 8,
    sci_strings = 10,
    sci_list = 15,
    sci_tlist = 16,
    sci_mlist = 17
};

/* Integer sub-types. */
enum {
    I_CHAR = 1, I_INT16 = 2, I_INT32 = 4,
    I_UCHAR = 11, I_UINT16 = 12, I_UINT32 = 14
};

typedef struct sciintmat {
    int m, n;
    int it;   /* integer sub-type */
    int l;    /* stack position of the data, -1 for caller-owned data */
    void *D;  /* the data */
} SciIntMat;

typedef int (*GatefuncS)(char *fname);

/* Runner: calls handler(fname), then hands back the variables named in LhsVar. */
int sci_gateway(char *fname, GatefuncS F);

int checkrhs_(char *fname, int *iMin, int *iMax, unsigned long fname_len);
int checklhs_(char *fname, int *iMin, int *iMax, unsigned long fname_len);

int getrhsvar_(int *pos, char *letter, int *m, int *n, int *l, unsigned long letter_len);
int getrhscvar_(int *pos, char *letter, int *it, int *m, int *n, int *lr, int *lc, unsigned long letter_len);
int vartype_(int *pos);
int gettype_(int *index);
int check_dims(int pos, int m, int n, int mreq, int nreq);
int *GetData(int pos);

int createvar_(int *pos, char *letter, int *m, int *n, int *l, unsigned long letter_len);
int createvarfromptr_(int *pos, char *letter, int *m, int *n, void *p, unsigned long letter_len);
int createlistvarfromptr_(int *pos, int *k, char *letter, int *m, int *n, void *p, unsigned long letter_len);
int getlistrhsvar_(int *pos, int *k, char *letter, int *m, int *n, void *p, unsigned long letter_len);

/* Pixel data where the host holds it.
 *
 * GetArgData: argument pos (k = 0), or element k of the list at pos, as it is
 * held: its type, rows and columns (a list: its element count), sub-type (real:
 * 1 when complex; integer: the sub-type) and the address of its elements.  On
 * the stack for values the host keeps there; where the host keeps a value in
 * storage of its own, the address is there, and the stack holds only room for
 * it, filled when a fetch hands out a stack position.  Read only, for this
 * call.  Nothing is reported; 0 when there is no such argument or element.
 *
 * CreateResultData: result pos made by the host in its own storage, a matrix
 * (channels 1: rows x cols) or hypermatrix (rows x cols x channels) of element
 * code `code` (integer sub-type, or 64 for doubles), in the stored form the
 * builders give it; *data is where its elements go, in host order.  Returns 1
 * with *data null when this host keeps results on the stack only (the caller
 * then uses the builders), 0 after a failure it reported. */
typedef struct {
    int type, m, n, it;
    const void *data;
} SciArgData;
int GetArgData(int pos, int k, SciArgData *out);
int CreateResultData(int pos, int code, int rows, int cols, int channels, void **data);

int tpconv_(int *typef, int *typet, int *n, void *dx, int *incx, void *dy, int *incy);

int Scierror(int code, const char *fmt, ...);
int sciprint(const char *fmt, ...);

#if defined(TALMO_HOST_GENERATION) && TALMO_HOST_GENERATION == 1
void MyFree(void *p, const char *file, int line);
#elif defined(TALMO_HOST_GENERATION)
void FreeRhsSVar(char **strings);
#endif

#if defined(TALMO_HOST_GENERATION) && TALMO_HOST_GENERATION == 3
typedef struct { char *pstName; } StrCtx;
extern void *pvApiCtx;
#endif

#ifdef __cplusplus
}
#endif

#endif
