import menu from './menu';
const m = require('../lib/main');
fetch('/img/tn.png');
console.log('café.png x.y.z');
