// =============================================================================
// Every help page has an example, and every example that draws nothing runs
// with the toolbox loaded (those that draw: help_examples_figures.tst).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

exec(talmo_getpath() + "/tests/support/help_examples.sci", -1);
[failures, ran, missing] = talmo_run_help_examples(%f);
if ~isempty(missing) then
    mprintf("pages of functions not defined here (left out): %s\n", strcat(missing, " "));
end
if ~isempty(failures) then
    error(strcat(["examples that fail:"; failures], ascii(10)));
end
assert_checktrue(ran > 0);
