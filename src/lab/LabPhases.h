#pragma once

// The phase of the current sample of an experiment.
enum EstadoLaboratorio {
  labPARADO = 0,       // stopped: the field is reset
  labPREPARANDO = 1,   // the sample sets up its scene (Prepara)
  labINICIADO = 2,     // the scene runs and the sample observes it (Avalia)
  labFINALIZADO = 3,   // not used by the run loop: a sample found in it is an error
  labREINICIANDO = 4,  // the sample reports its values (Finaliza)
};

// The answer of a sample's phase operation.
enum ProgressT {
  pgRUNNING = 0,  // the phase is not over: call again next cycle
  pgENDED = 1,    // the phase is completed
  pgERROR = 2,    // the sample cannot complete
};
