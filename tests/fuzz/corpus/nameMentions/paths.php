<?php
$a = "images/photo (1).jpg"; $b = '/img/it's=x.png';
?><link href="https://use.fontawesome.com/releases/v7.2.0/css/style.css">
<script src="//cdn.example/main.js"></script> {{ "css/a,b.woff2" | relURL }}
