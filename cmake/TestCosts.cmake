# The slowest tests with the seconds each took in the sanitized build on a
# loaded machine. A fresh build has no timing history, and ctest then starts
# the tests in the order they were declared, which puts the programs' tests
# and journeys last: alone at the end of the run, they made it minutes
# longer. Given a cost, ctest starts the dearest tests first and the many
# short ones fill the processors beside them. Only the order depends on these
# figures; once a build has run its tests, ctest uses the times it measured.
set(VISTREL_TEST_COSTS
    programs.verilabscreen 420
    programs.verilabscreen.windowmanager 420
    programs.toolvanescreen 300
    programs.toolvanescreen.windowmanager 300
    vistrel.vistrelscreen 300
    vistrel.vistrelscreen.windowmanager 300
    vistrel.statefiles 300
    vistrel.mainwindow 300
    programs.journey.toolvane 280
    programs.journey.toolvane.slow 300
    programs.journey.verilab-wavelength.slow 260
    programs.journey.verilab.slow 240
    programs.journey.verilab-wavelength 240
    programs.journey.verilab 230
    programs.journey.tessview 100
    bench.startup 35
    pexaro.recoverycopy 80
    programs.verilab 80
    programs.verilabendings 240
    programs.verilabwaits 60
    vistrel.workspacefiles 70
    pexaro.archivefailures 65
    programs.toolvane 60
    programs.toolvanefields 120
    programs.verilabfields 120
    vistrel.typedfields 100
    mendora.metersetup 70
    mendora.finishfaults 100
    tovani.sharedmeterbackup 100
    mendora.workedvalues 60
    pexaro.archive 60
    spectralviews.spectralview 50
    spectralviews.spectralheader 40
    colourviews.criheader 40
    graphyx.rawpixelsheader 40
    vistrel.views 50
    mendora.wavelengthcalibrationeditor 45
    colourviews.rgbview 45
    mendora.testmode 40
    pexaro.repeatedopens 40
    programs.tessview 35
    tovani.imagetransfers 35
    pexaro.workspace 35
    colourviews.cieplot 35
    mendora.servedcalibrations 30
    pexaro.capturechoice 30
    corvane.hierarchicalmodel 30
    tovani.wavelengthcalibration 30
    sondrel.maintenance 160
    sondrel.connectform 75
    mendora.toolsmode 60
    pexaro.viewsbuiltlate 60
    tovani.colorimeter 40
    sondrel.meterlist 40
    mendora.inspect 35
)

# Gives the test its cost from the table above, if it has one there.
function(vistrel_set_test_cost test)
    list(FIND VISTREL_TEST_COSTS ${test} index)
    if(index GREATER -1)
        math(EXPR index "${index} + 1")
        list(GET VISTREL_TEST_COSTS ${index} cost)
        set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
endfunction()
