/* Inside the Scilab 6 build, the stand-in's operations take private names:
 * Scilab exports operations called the same, and the library must reach the
 * stand-in's. */
#ifndef STANDIN_NAMES_H
#define STANDIN_NAMES_H
/* Each macro swaps one global identifier for a talmo_standin_ spelling during preprocessing, so a
   definition and its callers link only if both were compiled with these macros in effect before
   the first declaration of the name. */
#define stack_ talmo_standin_stack_
#define com_ talmo_standin_com_
#define vstk_ talmo_standin_vstk_
#define intersci_ talmo_standin_intersci_
#define sci_gateway talmo_standin_sci_gateway
/* A name that another macro pastes together, such as checkrhs ## _, is rescanned after pasting and
   so is renamed too. */
#define checkrhs_ talmo_standin_checkrhs_
#define checklhs_ talmo_standin_checklhs_
#define getrhsvar_ talmo_standin_getrhsvar_
#define getrhscvar_ talmo_standin_getrhscvar_
#define vartype_ talmo_standin_vartype_
#define gettype_ talmo_standin_gettype_
#define check_dims talmo_standin_check_dims
/* Replacement works on whole tokens: GetData inside GetArgData is left alone, which is why that
   name needs its own line. */
#define GetData talmo_standin_GetData
#define GetArgData talmo_standin_GetArgData
#define CreateResultData talmo_standin_CreateResultData
#define createvar_ talmo_standin_createvar_
#define createvarfromptr_ talmo_standin_createvarfromptr_
#define createlistvarfromptr_ talmo_standin_createlistvarfromptr_
#define getlistrhsvar_ talmo_standin_getlistrhsvar_
#define tpconv_ talmo_standin_tpconv_
#define Scierror talmo_standin_Scierror
#define sciprint talmo_standin_sciprint
#define FreeRhsSVar talmo_standin_FreeRhsSVar
#define MyFree talmo_standin_MyFree
#define pvApiCtx talmo_standin_pvApiCtx
#define host_report_error talmo_standin_host_report_error
#define host_report_print talmo_standin_host_report_print
#endif
