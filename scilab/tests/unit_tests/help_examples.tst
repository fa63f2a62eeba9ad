// =============================================================================
// Every help page has an example, and every example that draws nothing runs
// with the toolbox loaded (those that draw: help_examples_figures.tst).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

exec(talmo_getpath() + "/tests/support/help_examples.sci", -1);
[failures, ran] = talmo_run_help_examples(%f);
if ~isempty(failures) then
    error(strcat(["examples that fail:"; failures], ascii(10)));
end
assert_checktrue(ran >= size(listfiles(talmo_getpath() + "/help/en_US/*.xml"), "*") - 2);
