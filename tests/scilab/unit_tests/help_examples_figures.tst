// =============================================================================
// The help pages' examples that draw run in the full Scilab.
// =============================================================================
// <-- TEST WITH GRAPHIC -->
// <-- NO CHECK REF -->
// <-- NO CHECK ERROR OUTPUT -->
// (the Java side prints its "Picked up ..." options on stderr)

exec(talmo_getpath() + "/tests/support/help_examples.sci", -1);
[failures, ran, missing] = talmo_run_help_examples(%t);
if ~isempty(missing) then
    mprintf("pages of functions not defined here (left out): %s\n", strcat(missing, " "));
end
if ~isempty(failures) then
    error(strcat(["examples that fail:"; failures], ascii(10)));
end
