// The process entry that every Ravelin program links (library ravelin_main).
#include "ravelin.h"

int main(int argc, char** argv) {
  ravelin::RunProgram(argc, argv, SETTINGS_APPLY, APP_MAIN, APP_FUNCTION_TABLE);
}
