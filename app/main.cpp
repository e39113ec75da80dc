/*
 * Hands the command line to velmarine::run and returns its exit status.
 */
#include "mainwindow/Application.h"

int main(int argc, char** argv)
{
    return velmarine::run(argc, argv);
}
